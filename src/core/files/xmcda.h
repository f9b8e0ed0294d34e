// Exchange with the MCDA tools that speak XMCDA v3: one folder, one file per
// kind of data, each an <xmcda:XMCDA> document (namespaces 3.0.0 to 3.1.1).
//
// Import: a folder becomes a new problem of one scenario: alternatives (the
// id as short name, the name or else the id as name, active), criteria,
// directions, constant thresholds, weights, the preference functions and
// the performance table (an absent performance is a missing value). What a
// problem cannot hold is listed in Skipped when it is optional and refused
// otherwise. Every refusal is an XmcdaError (or XmlError for the XML itself)
// naming the file, the line and the element; nothing is changed then.
//
// Export: the same files for one scenario, plus its results (the flows, the
// ranks and, below kXmcdaMaxMatrixActions active actions, the aggregated
// preferences). Numbers are written in their shortest round-trip form, so an
// export read back gives the very same doubles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "model/store.h"

namespace orv {

class XmcdaError : public FileError {
 public:
  using FileError::FileError;
};

namespace xmcda {
inline constexpr const char* kAlternatives = "alternatives.xml";
inline constexpr const char* kCriteria = "criteria.xml";
inline constexpr const char* kScales = "criteria_scales.xml";
inline constexpr const char* kThresholds = "criteria_thresholds.xml";
inline constexpr const char* kWeights = "weights.xml";
inline constexpr const char* kPerformances = "performance_table.xml";
inline constexpr const char* kMethod = "method_parameters.xml";
inline constexpr const char* kFunctions = "generalised_criteria.xml";
inline constexpr const char* kPositiveFlows = "positive_flows.xml";
inline constexpr const char* kNegativeFlows = "negative_flows.xml";
inline constexpr const char* kFlows = "flows.xml";
inline constexpr const char* kRanks = "ranks.xml";
inline constexpr const char* kPreferences = "preferences.xml";
// The namespace written.
inline constexpr const char* kNamespace = "http://www.decision-deck.org/2019/XMCDA-3.1.1";
}  // namespace xmcda

// Below this many active actions the export writes preferences.xml.
inline constexpr int kXmcdaMaxMatrixActions = 2000;

struct XmcdaImport {
  Store Problem;                     // one scenario, computed
  std::vector<std::string> Skipped;  // what was left out, one line each
};

// One file of the folder, by name.
struct XmcdaSource {
  std::string Name;
  std::string Bytes;
};

// Reads the folder dir. session supplies what the new problem takes from
// the program (the number format in use), as for a problem file.
XmcdaImport ReadXmcdaFolder(const std::string& dir, const ProblemInputs* session = nullptr);
// The same from the files' bytes; files the folder lacks are absent from
// files, and dir names the folder in messages.
XmcdaImport ParseXmcda(const std::vector<XmcdaSource>& files, const std::string& dir,
                       const ProblemInputs* session = nullptr);
// The one message of what was left out, empty when nothing was.
std::string SkippedMessage(const std::vector<std::string>& skipped);

struct XmcdaFile {
  std::string Name;
  std::string Bytes;
};
// The files of scenario s (1..Ns) of a computed store, in a fixed order.
// progress, when given, sees the fraction done now and then and returns
// false to stop: the result is then empty. Throws XmcdaError when the
// scenario cannot be written faithfully (relative thresholds on a function
// that reads them, a number that is not finite).
std::vector<XmcdaFile> FormatXmcda(const Store& st, int s,
                                   const std::function<bool(double)>& progress = {});

enum class FolderState { Absent, Empty, NotEmpty };
// Throws FileError when dir exists and is not a folder.
FolderState XmcdaFolderState(const std::string& dir);
// Writes every file into dir (made when absent), each through a temporary
// file renamed over its target; a preferences.xml of an earlier export that
// files lack is removed, so the folder never holds results of two exports.
// Refused when dir holds anything and force is false.
void WriteXmcdaFolder(const std::vector<XmcdaFile>& files, const std::string& dir, bool force);

}  // namespace orv
