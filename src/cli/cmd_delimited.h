// The options export and import share.
#pragma once

#include "cli_args.h"
#include "cli_texts.h"
#include "files/delimited.h"

namespace orv::cli {

// --delimiter ';' (the default), ',', tab or space; --quotes.
inline DelimitedFormat DelimitedOption(const Args& args) {
  DelimitedFormat f;
  const std::string_view d = Option(args, "--delimiter").value_or(";");
  if (d == ";" || d == ",") f.Delimiter = d[0];
  else if (d == "tab") f.Delimiter = '\t';
  else if (d == "space") f.Delimiter = ' ';
  else throw UsageError{txt::UnknownDelimiter(d)};
  f.Quotes = Option(args, "--quotes").has_value();
  return f;
}

}  // namespace orv::cli
