// The texts with which a result run reports where it stopped.
#ifndef KORMILAN_RESULTS_RUN_MESSAGES_H
#define KORMILAN_RESULTS_RUN_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "casedata/grouper_record.h"

// "result run stopped at record N (case id "ID"): REASON".
std::string StoppedAt(std::int64_t record, std::string_view caseId, std::string_view reason);

// "W whole records[ and a trailing piece of P bytes]".
std::string RecordCount(std::int64_t whole, std::size_t trailing);

// Why a grouper result record is not the case's: "the grouper result
// record belongs to another case: its diagnosis 1 is "X", the case's is
// "Y"".
std::string NotTheCasesRecord(const TSlotMismatch& m);

#endif
