// The report as an HTML page: UTF-8, every text of the problem escaped, the
// pictures addressed relative to the page.
#pragma once

#include <string>
#include <string_view>

#include "model/store.h"
#include "reports/report_content.h"

namespace orv {

// & < > " ' as entities; line breaks as "<br />" when breaks is set.
std::string HtmlEscape(std::string_view text, bool breaks = false);

// The page, one element a line (CR LF). The PROMETHEE V section reads the
// selection already in st (the caller runs the search when it is stale).
std::string GenerateHTML(const Store& st, const ReportRequest& r);

}  // namespace orv
