/*
 * Draws the report's default pictures as images keyed by file name, but only for the picture items
 * enabled in the sections. Each picture is first built as a Picture by its geometry function for
 * scenario s, at the size kFirstShowSizes gives for that file. It is then replayed onto a white
 * RGB image with the shared picture font. The Network's arrows are computed on a separate thread
 * started before the loop, and are collected when the Network entry is reached.
 */
#include "reports/report_pictures.h"

#include <QPainter>
#include <cstring>
#include <future>

#include "engine/gaia.h"
#include "engine/network.h"
#include "reports/report_content.h"
#include "views/diamond_geometry.h"
#include "views/gaia_geometry.h"
#include "views/network_geometry.h"
#include "views/paint_support.h"
#include "views/picture_replay.h"
#include "views/rainbow_geometry.h"
#include "views/ranking_geometry.h"
#include "views/sensitivity_geometry.h"

namespace orv {

namespace {

// Fills the image white first, since a new QImage holds undefined pixels and the replay only
// paints over them.
QImage Replay(const Picture& pic, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(PictureFont());
  ReplayPicture(p, pic);
  return image;
}

}  // namespace

ReportImages DrawDefaultPictures(const Store& st, int s, const TLocaleEntry& fmt,
                                 const ReportSections& sections) {
  ReportImages out;
  const TextMetrics tm = PictureMetrics(PictureFont());
  // A file is wanted only if it appears in kReportPictures and its section item is on.
  const auto wanted = [&sections](const char* file) {
    for (const ReportPictureItem& p : kReportPictures)
      if (std::strcmp(p.file, file) == 0) return sections.On(p.section, p.item);
    return false;
  };
  // The Network's arrows (a third of a second at 10,000 actions) are found
  // on another thread while the other pictures are drawn.
  std::future<std::vector<NetworkArrow>> arrowsJob;
  // The task captures its own copy of the network inputs, so the worker reads only that copy and
  // never st.
  if (wanted("NETW.jpg"))
    arrowsJob = std::async(std::launch::async, [in = MakeNetworkInputs(st, s)] {
      return NetworkArrows(in.Plus, in.Minus);
    });
  for (const PictureSize& size : kFirstShowSizes) {
    if (!wanted(size.file)) continue;
    const int w = size.width, h = size.height;
    const std::string file = size.file;
    Picture pic;
    if (file == "PR1.jpg" || file == "PR2.jpg") {
      RankingState state;
      state.PartialMode = file == "PR1.jpg";
      pic = RankingGeometry(st, s, state, fmt, w, h);
    } else if (file == "DIAM.jpg") {
      pic = DiamondGeometry(st, s, {}, w, h);
    } else if (file == "NETW.jpg") {
      // get blocks until the arrows are ready. It runs only when NETW.jpg is wanted, the same case
      // that started the job.
      const std::vector<NetworkArrow> arrows = arrowsJob.get();
      pic = NetworkGeometry(st, s, {}, tm, fmt, w, h, &arrows);
    } else if (file == "RAIN.jpg") {
      pic = RainbowGeometry(st, s, {}, tm, w, h);
    } else if (file == "GAIA.jpg") {
      GaiaRequest req;
      req.Scenario = s;
      // GAIA runs its own computation here; the stick and zoom are set only when the result is
      // available.
      GaiaResult g = ComputeGAIA(st, req);
      GaiaViewState view;
      if (g.Available) {
        ComputeStick(st, g);
        ResetGaiaZoom(view.Zoom, g.Radius);
      }
      pic = GaiaGeometry(st, g, view, w, h);
    } else if (file == "WW.jpg") {
      pic = WalkGeometry(st, s, {}, tm, w, h);
    }
    out[file] = Replay(pic, w, h);
  }
  return out;
}

}  // namespace orv
