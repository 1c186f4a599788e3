// The grouper input record (common/grouper_records.h) built from the case
// record in a record buffer (positions 1 to 1024, 1-based).
#ifndef KORMILAN_CASEDATA_GROUPER_RECORD_H
#define KORMILAN_CASEDATA_GROUPER_RECORD_H

#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "casedata/counted_text.h"
#include "common/grouper_records.h"

// Size of a record buffer: room for either grouper record.
constexpr int kRecordBufferPositions = 1024;

// Prefixes c.AdmissionWeight with "0" until it has 4 characters ("" gives
// "0000").
void PadAdmissionWeight(TCaseRecord& c);

// Sets positions 1 to 1024 of `buffer` to spaces, then the line end of the
// input record (389 CR, 390 LF).
void ClearRecordBuffer(char* buffer);

// Copies `text` into `buffer` from 1-based `position` on, `width` bytes:
// cut to the width, filled with spaces on the right.
void PutField(char* buffer, std::string_view text, int position, int width);

// Characters 7-8, "/", 5-6, "/", 1-4 of a YYYYMMDD text; characters the text
// lacks are left out ("" gives "//").
TCountedText<10> DateToDisplay(std::string_view date);

// Clears `buffer` and fills the grouper input record
// from `c`. Pads c.AdmissionWeight on the left with "0" to 4 characters in
// the case record itself.
void BuildGrouperRecord(TCaseRecord& c, char* buffer);

// Where the code slots that a grouper result record echoes differ from the
// grouper input record of the case: the first slot that differs, with the
// codes (blanks dropped) of the result record and of the case.
struct TSlotMismatch {
  bool Found = false;
  bool Diagnosis = false;  // else a procedure
  int Slot = 0;            // 1 to 30
  std::string Echoed;      // what the result record holds
  std::string Sent;        // what the case's grouper input record holds
};

// Compares the code slots echoed by the grouper result record `result`
// (common/grouper_records.h) with those of the grouper input record of `c`:
// the case's diagnoses and procedures, each cut to its slot, both read
// without the bytes up to 32 (blanks, NULs), as the rules read codes; for a case of the single-case
// family sent as `rotations` records (CountRotatedDiagnoses, 0 when it was sent once), rotation `k`
// of its diagnoses (PutRotatedDiagnoses). Changes nothing.
TSlotMismatch CompareEchoedSlots(const TCaseRecord& c, grouper_records::TResultRecord result,
                                 int rotations, int k);

#endif
