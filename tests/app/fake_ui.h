// The seam the window tests install in place of the real dialogs: it keeps
// every question, message and dialog shown, and answers from what the test
// prepared.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>

#include "shell/ui_seam.h"

namespace orv::test {

class FakeUi : public UiSeam {
 public:
  // Yes/No answers, in order. Once they are used up, `otherwise` answers; a
  // question nobody prepared for is a warning and a No.
  std::deque<bool> answers;
  std::optional<bool> otherwise;
  // File dialog results, in order; none left is a cancelled dialog.
  std::deque<QString> files;
  // Whether the desktop opens an address.
  bool browser = true;
  // Answers a modal dialog; without it every dialog is cancelled.
  std::function<int(QDialog&)> onExec;

  QStringList captions, questions, errors, messages, dialogs;
  QList<QUrl> urls;

  bool AskYesNo(QWidget*, const QString& text) override { return Answer(text); }
  bool Confirm(QWidget*, const QString& caption, const QString& text) override {
    captions << caption;
    return Answer(text);
  }
  bool ConfirmPlain(QWidget*, const QString& caption, const QString& text) override {
    captions << caption;
    return Answer(text);
  }
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return NextFile();
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&,
                       const QString&) override {
    return NextFile();
  }
  // The filter chosen in the next file dialog with a preselected one; none
  // left keeps the preselection.
  std::deque<QString> filters;
  QStringList preselected;
  QString OpenFileNameIn(QWidget*, const QString&, const QString&, const QString&,
                         QString* selected) override {
    return NextFileIn(selected);
  }
  QString SaveFileNameIn(QWidget*, const QString&, const QString&, const QString&,
                         QString* selected) override {
    return NextFileIn(selected);
  }
  // Folder choosers take from the same queue as the file dialogs.
  QString FolderName(QWidget*, const QString&, const QString&) override { return NextFile(); }
  bool OpenUrl(const QUrl& url) override {
    urls << url;
    return browser;
  }
  int Exec(QDialog& d) override {
    dialogs << d.windowTitle();
    return onExec ? onExec(d) : QDialog::Rejected;
  }

 private:
  bool Answer(const QString& text) {
    questions << text;
    if (answers.empty()) {
      if (otherwise) return *otherwise;
      qWarning("unexpected question: %s", qPrintable(text));
      return false;
    }
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  QString NextFileIn(QString* selected) {
    if (selected) {
      preselected << *selected;
      if (!filters.empty()) {
        *selected = filters.front();
        filters.pop_front();
      }
    }
    return NextFile();
  }
  QString NextFile() {
    if (files.empty()) return {};
    QString f = files.front();
    files.pop_front();
    return f;
  }
};

}  // namespace orv::test
