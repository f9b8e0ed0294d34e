/*
 * Starts the program and works out its defaults. RunOrvanta creates the application and lets
 * SetUpApplication set its name, Qt's Spanish texts and the font. It then paints a splash in that
 * font, builds the main window from DefaultFolders and SystemLocaleEntry, and lets ShowMainWindow
 * queue the start file before the event loop runs. SystemLocaleEntry reads the separators and
 * currency symbol from a QLocale, then finds the currency layout by formatting sample amounts and
 * matching their shape against the pattern tables.
 */
#include "shell/app_start.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QStandardPaths>

namespace orv {

namespace {

// Finds the code whose pattern ("$ 1", "-1 $", ...) matches a sample.
int MatchPattern(const QString& sample, const QString& symbol, const QString& number,
                 bool negative) {
  // The sample is reduced to the tables' notation: the symbol becomes "$", the amount "1", a
  // no-break space a plain space and the Unicode minus sign a hyphen, so locale spacing and minus
  // glyphs still match.
  QString shape = sample;
  shape.replace(symbol, "$").replace(number, "1").replace(QChar(0x00A0), ' ').replace(QChar(0x2212), '-');
  // Negative samples are tried against 16 codes and positive ones against 4. The first exact match
  // wins; -1 means none matched, and the caller then keeps the plain format's code.
  for (int i = 0; i < (negative ? 16 : 4); ++i) {
    QString p = QString::fromStdString(negative ? NegCurrencyPattern(i) : CurrencyPattern(i));
    if (p == shape) return i;
  }
  return -1;
}

}  // namespace

TLocaleEntry SystemLocaleEntry(const QLocale& locale) {
  TLocaleEntry e = PlainFormat();
  e.Name = "Default";
  QString dec = locale.decimalPoint(), group = locale.groupSeparator();
  // A locale without a usable pair keeps the plain one; a missing group
  // separator is replaced by the usual partner of the decimal separator.
  QString partner = dec == "," ? "." : ",";
  if (SeparatorsValid(group.toStdString(), dec.toStdString())) {
    e.DecimalSep = dec.toStdString();
    e.ThousandSep = group.toStdString();
  } else if (SeparatorsValid(partner.toStdString(), dec.toStdString())) {
    e.DecimalSep = dec.toStdString();
    e.ThousandSep = partner.toStdString();
  }
  QString symbol = locale.currencySymbol();
  if (!symbol.isEmpty()) e.CurrSt = symbol.toStdString();
  QString sym = symbol.isEmpty() ? QStringLiteral("$") : symbol;
  QString pos = locale.toCurrencyString(1.5, sym);
  QString neg = locale.toCurrencyString(-1.5, sym);
  QString num = locale.toString(1.5, 'f', 2);
  // A currency shown without decimals holds no two-decimal amount, so the whole-number form of 1.5
  // is searched for instead.
  if (!pos.contains(num)) num = locale.toString(1.5, 'f', 0);
  int pf = MatchPattern(pos, sym, num, false), nf = MatchPattern(neg, sym, num, true);
  if (pf >= 0) e.CurrFmt = pf;
  if (nf >= 0) e.NegCurrFmt = nf;
  // The currency decimals are the digits right after the decimal separator in the positive sample,
  // capped at 3. For "1,50 €" with ",", the separator is at index 1 and two digits follow, so
  // CurrDecs is 2. Without a separator the plain value stays.
  int at = pos.indexOf(dec);
  if (at >= 0) {
    int n = 0;
    while (at + 1 + n < pos.size() && pos[at + 1 + n].isDigit()) ++n;
    e.CurrDecs = std::min(n, 3);
  }
  return e;
}

void InstallProgramFont() {
  const char* candidates[] = {"/usr/share/wine/fonts/tahoma.ttf",
                              "/usr/share/fonts/truetype/wine/tahoma.ttf",
                              "/usr/share/fonts/wine/tahoma.ttf"};
  for (const char* path : candidates) {
    if (!QFileInfo::exists(path)) continue;
    int id = QFontDatabase::addApplicationFont(path);
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id >= 0 && !families.isEmpty()) {
      QFont f(families.first(), 8);
      QApplication::setFont(f);
      return;
    }
  }
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(8);
  QApplication::setFont(f);
}

ShellFolders DefaultFolders() {
  ShellFolders f;
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  f.Settings = QDir(data).filePath("Kestrova");
  f.Documents = QDir(docs).filePath("Kestrova");
  return f;
}

bool InstallQtTranslations() {
  // A function-static pointer remembers the installed translator, so a repeated call returns true
  // without loading again. A failed load deletes the translator and installs nothing, so a later
  // call tries again. Parenting to qApp requires the application to exist already.
  static QTranslator* qt = nullptr;
  if (qt) return true;
  auto* t = new QTranslator(qApp);
  if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  qt = t;
  return true;
}

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  InstallQtTranslations();
  InstallProgramFont();
}

int RunOrvanta(int argc, char** argv) {
  // The application object must exist before any font, translator or widget; the font
  // SetUpApplication sets is read below for the splash text.
  QApplication app(argc, argv);
  SetUpApplication();

  QPixmap picture(360, 160);
  picture.fill(Qt::white);
  {
    QPainter p(&picture);
    p.setPen(QColor(0x20, 0x40, 0x80));
    QFont f = QApplication::font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    // On the 360 x 160 picture, the title's rectangle is moved up 20 pixels, centring the title at
    // y 60. The subtitle's rectangle runs from y 50 to 160, centring it at y 105.
    p.drawText(picture.rect().adjusted(0, -20, 0, -20), Qt::AlignCenter, QStringLiteral("Orvanta"));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(picture.rect().adjusted(0, 50, 0, 0), Qt::AlignCenter,
               QStringLiteral("PROMETHEE y GAIA"));
  }
  QSplashScreen splash(picture);
  splash.show();
  app.processEvents();

  MainWindow form(DefaultFolders(), SystemLocaleEntry());
  ShowMainWindow(form, app.arguments());
  splash.finish(&form);
  return app.exec();
}

void ShowMainWindow(MainWindow& form, const QStringList& args) {
  // A recovered copy holds work the file on the command line does not.
  if (!form.Recovered() && args.size() == 2 && QFileInfo(args[1]).isFile())
    form.SetStartFile(args[1]);
  form.show();
  form.UpdateStatus(form.Sess().IsSaved);
  // Opened once the event loop runs (first activation on a real display).
  QMetaObject::invokeMethod(&form, &MainWindow::OpenStartFile, Qt::QueuedConnection);
}

}  // namespace orv
