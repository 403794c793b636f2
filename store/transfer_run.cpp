// The record loop of export and import: typing, testing, copying and
// rebuilding one record at a time into the caller's text.
#include "store/transfer_run.h"

#include <cstring>

#include "store/data_file.h"
#include "store/value_output.h"

namespace {

// The record without its line end.
std::string_view Body(std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  return record;
}

}  // namespace

const char* ReasonText(TransferReason reason) {
  switch (reason) {
    case TransferReason::none: return "";
    case TransferReason::length: return "wrong length";
    case TransferReason::format: return "bad format";
    case TransferReason::conversion: return "conversion";
    case TransferReason::unknown: return "RT unknown";
  }
  return "";
}

RecordTransfer::RecordTransfer(const TransferSetup& setup)
    : setup_(setup),
      level_(setup.outCheck / 4),
      add_((setup.outCheck & OPT_ADD) != 0),
      remove_((setup.outCheck & OPT_REMOVE) != 0),
      convert_((setup.outCheck & OPT_CONVERT) != 0) {
  // The label to add is always four characters, blank-filled.
  bool ended = false;
  for (char& c : setup_.addLabel) {
    ended = ended || c == '\0';
    if (ended) c = ' ';
  }
  setup_.addLabel[4] = '\0';

  if (add_ && setup_.source) {
    const DEFN& d = *setup_.source;
    for (int i = 0; i < d.RTused && addType_ < 0; ++i) {
      const RECTYPE* rt = RecTypeAt(d.RTid[i]);
      if (rt && rt->rt.size() == 4 && std::memcmp(rt->rt.c_str(), setup_.addLabel, 4) == 0) addType_ = i;
    }
  }
  if (add_ && convert_) labelled_.reserve(RECORDMAX + 4 + 1);
}

void RecordTransfer::startFile() {
  displayRT_ = -1;
  current_ = nullptr;
  expected_ = 0;
  fillers_.clear();
}

void RecordTransfer::typeRecord(std::string_view record) {
  const DEFN* d = setup_.source;
  int type;
  if (!d) {
    type = 0;  // no definition: nothing is recognised
  } else if (addType_ >= 0) {
    type = addType_;
  } else {
    char rectyp[5];
    type = GetRT(*d, record, rectyp);
  }
  if (type == displayRT_) return;
  displayRT_ = type;
  current_ = d && type < d->RTused ? RecTypeAt(d->RTid[type]) : nullptr;
  expected_ = 0;
  fieldStart_ = 0;
  labelInFront_ = false;
  if (!current_) return;
  const bool isNull = type == d->RTnull;
  // With ADD a labelled record type's records come without their label; a
  // record of the null record type never has one.
  if (!convert_ || current_->reference) expected_ = add_ && !isNull ? current_->order - 4 : current_->order;
  // Without ADD the fields follow the label; with ADD there is none, and a
  // rebuilt record's source fields are read with the label put back in front,
  // where the layout has them.
  fieldStart_ = add_ || isNull ? 0 : 4;
  labelInFront_ = add_ && convert_ && !isNull;
}

RecordOutcome RecordTransfer::handle(std::string_view record, std::string& out) {
  RecordOutcome outcome;
  if (level_ > 0) {
    typeRecord(record);
    if (!current_) {
      outcome.reason = TransferReason::unknown;
    } else if (expected_ > 0) {
      const std::size_t from = static_cast<std::size_t>(fieldStart_) < record.size() ? fieldStart_ : record.size();
      if (static_cast<long long>(record.size()) != expected_)
        outcome.reason = TransferReason::length;
      else if ((level_ == 2 || level_ == 6) && CheckFormat(*current_, record.substr(from), fieldStart_, verdict_) > 0)
        outcome.reason = TransferReason::format;
      else if (convert_)
        rebuild(record, outcome, out);
    }
  }
  if (outcome.reason == TransferReason::none && level_ < 4) {
    if (add_) out.append(setup_.addLabel, 4);
    std::string_view text = Body(record);
    if (remove_ && !convert_) text.remove_prefix(text.size() < 4 ? text.size() : 4);
    out.append(text);
    out += '\n';
    outcome.written = true;
  }
  return outcome;
}

void RecordTransfer::rebuild(std::string_view record, RecordOutcome& outcome, std::string& out) {
  const RECTYPE& dest = *current_->reference;
  if (!remove_ && !(dest.rt == "<>")) {
    const std::size_t n = dest.rt.size();
    out.append(dest.rt.c_str(), n);
    out.append(4 - n, ' ');
  }
  std::string_view source = record;
  if (labelInFront_) {
    labelled_.assign(setup_.addLabel, 4);
    labelled_.append(record);
    source = labelled_;
  }
  const std::size_t type = static_cast<std::size_t>(displayRT_);
  if (type >= fillers_.size()) fillers_.resize(type + 1);
  if (!fillers_[type]) fillers_[type] = std::make_unique<RecordFiller>(dest);
  if (fillers_[type]->fill(source, out) == VALUE_MISSING) outcome.reason = TransferReason::format;
  out += '\n';
  outcome.written = true;
  outcome.writtenBad = outcome.reason != TransferReason::none;
}
