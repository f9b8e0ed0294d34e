// What the picture tests share: flows set by hand and lookups in a Picture.
#pragma once

#include <string>
#include <vector>

#include "model/store.h"
#include "views/picture_geometry.h"

namespace orv::test {

struct Flows {
  double plus, minus;
};

// Flows of scenario 1 (and the aggregate) set by hand, action i ranked i-th:
// the tab of scenario 1 and "Todos" show the same.
inline void SetRankedFlows(Store& st, const std::vector<Flows>& flows) {
  for (std::size_t i = 0; i < flows.size(); ++i) {
    const int a = static_cast<int>(i) + 1;
    for (int s : {0, 1}) {
      st.PhiPlus[a][s] = flows[i].plus;
      st.PhiMinus[a][s] = flows[i].minus;
      st.Phi[a][s] = flows[i].plus - flows[i].minus;
      st.Order[a][s] = a;
    }
  }
  st.NaActive = static_cast<int>(flows.size());
}

// A view made without the shell shows tab.
template <class View>
View& OnTab(View& view, int tab) {
  view.CurrentTab = [tab] { return tab; };
  return view;
}

inline std::vector<PicItem> OfKind(const Picture& pic, PicKind kind) {
  std::vector<PicItem> out;
  for (const PicItem& it : pic.Items)
    if (it.Kind == kind) out.push_back(it);
  return out;
}

inline const PicItem* FindText(const Picture& pic, const std::string& text) {
  for (const PicItem& it : pic.Items)
    if (it.Kind == PicKind::Text && it.Text == text) return &it;
  return nullptr;
}

}  // namespace orv::test
