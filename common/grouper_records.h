// The two records exchanged with the grouper: kormil writes one grouper input
// record per case into the grouper input file, and the grouper writes one
// result record per input record into the grouper result file. kormil, the
// stand-in grouper and the case generator all take the layout from here.
//
// Positions count from 1, as the grouper's documentation of the records
// does; a piece covers Position .. Position + Width - 1. Unused positions
// hold blanks.
#ifndef KORMILAN_COMMON_GROUPER_RECORDS_H
#define KORMILAN_COMMON_GROUPER_RECORDS_H

#include <span>
#include <string_view>

namespace grouper_records {

// The first line of the stand-in grouper's input dictionary begins so: a
// grouper called with it groups by made-up tables, not for production.
inline constexpr std::string_view kStandInDictionaryMark =
    "# Input dictionary of the stand-in grouper";

struct TPiece {
  int Position;  // first byte, from 1
  int Width;     // bytes
  constexpr int Offset() const { return Position - 1; }
  constexpr int End() const { return Position + Width - 1; }  // last byte, from 1
};

// A run of like slots: slot k (1 to Count) starts at First.Position +
// (k - 1) * First.Width.
struct TSlots {
  TPiece First;
  int Count;
  constexpr int Offset(int k) const { return First.Offset() + (k - 1) * First.Width; }
  constexpr int End() const { return First.Position + Count * First.Width - 1; }
};

// ---- input record: 390 bytes, ended by CR LF ----
inline constexpr int kInputSize = 390;
inline constexpr TPiece kInputLineEnd{389, 2};   // "\r\n"
inline constexpr TPiece kAdmissionDate{62, 10};  // DD/MM/YYYY
inline constexpr TPiece kDischargeDate{72, 10};  // DD/MM/YYYY
inline constexpr TPiece kBirthDate{86, 10};      // DD/MM/YYYY, or blank
inline constexpr TPiece kAge{96, 3};             // years, when the birth date is blank
inline constexpr TPiece kSex{102, 1};
inline constexpr TPiece kAdmissionWeight{105, 4};  // grams, "0" padded
inline constexpr TPiece kAdmissionType{109, 1};
inline constexpr TPiece kDischargeItem1{110, 1};
inline constexpr TPiece kDischargeItem2{111, 1};
inline constexpr TPiece kDischargeItem3{112, 1};
inline constexpr TPiece kRecordStatus{113, 1};
inline constexpr TSlots kDiagnoses{{119, 5}, 30};  // slot 1: the principal diagnosis
inline constexpr TSlots kProcedures{{269, 4}, 30};

// ---- result record: 550 bytes, no line end ----
inline constexpr int kResultSize = 550;
// A whole result record, position 1 at [0]. Whatever reads a record takes
// this view, so that its size is part of the type.
using TResultRecord = std::span<const char, kResultSize>;
// Positions 119 to 388 echo the diagnosis and procedure slots of the input
// record unchanged.
inline constexpr TPiece kEchoedSlots{119, 270};
inline constexpr TPiece kDrg{394, 3};  // three digits, leading zeros
// Per secondary diagnosis (input slots 2 to 30) its severity level.
inline constexpr TPiece kSeverities{419, 29};
// Per procedure (input slots 1 to 30) its flag.
inline constexpr TPiece kProcedureFlags{448, 30};

static_assert(kInputLineEnd.End() == kInputSize);
static_assert(kDiagnoses.End() + 1 == kProcedures.First.Position);
static_assert(kProcedures.End() < kInputLineEnd.Position);
static_assert(kEchoedSlots.Position == kDiagnoses.First.Position &&
              kEchoedSlots.End() == kProcedures.End());
static_assert(kSeverities.Width == kDiagnoses.Count - 1);
static_assert(kProcedureFlags.Width == kProcedures.Count);
static_assert(kEchoedSlots.End() < kDrg.Position && kDrg.End() < kSeverities.Position &&
              kSeverities.End() < kProcedureFlags.Position && kProcedureFlags.End() <= kResultSize);

}  // namespace grouper_records

#endif
