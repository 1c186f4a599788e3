// An observer of the SPG rules: what a rule looked up, which rule was tested
// and whether it fired, and each step it wrote into the trace. kormil-explain
// listens with one to tell a case's way through the rules; a batch run gives
// none, and then every hook is one test of a null pointer.
//
// The events of one case come in this order: for each rule tested, the facts
// its condition looked up (left to right, as far as the condition was
// evaluated), then RuleTested, then the facts and steps of its action (an
// action that looks things up ends with ActionDone). A rule set
// that ends early tests no further rule. Views passed to a hook are valid
// only during the call. One recorder serves one case at a time.
#ifndef KORMILAN_SPG_SPG_RECORDER_H
#define KORMILAN_SPG_SPG_RECORDER_H

#include <string_view>

// What a fact looked up.
enum class TSpgFactKind {
  Procedure,        // Name: the code; Holds: some procedure slot holds it
  Diagnosis,        // Name: the code; Holds: some diagnosis slot holds it
  ProcedureCodes,   // Name: a built-in code list; Value: the code found (Holds)
  ValueInList,      // Name: the list; Value: the value looked up
  ProcedureInList,  // Name: the list; Value: the first procedure in it (Holds)
  DiagnosisInList,  // Name: the list; Value: the first diagnosis in it (Holds)
  ProcedurePair,    // Name: the table; Value: the first pair "a-b" marked in it (Holds)
  TableValue,       // Name: the table; Value: the row; Column; Answer: the text (may be empty)
  WeightSearch,     // Name: the table searched; Value: the DRG found; Answer: its weight
};

struct TSpgFact {
  TSpgFactKind Kind;
  std::string_view Name;
  std::string_view Value;
  std::string_view Answer;
  int Column = 0;
  bool Holds = false;
};

// A step written into the trace.
enum class TSpgStepKind {
  SetDrg,    // the current DRG became Code ("label:code^")
  Exit,      // a final step ("label:code^Exit"), the current DRG unchanged
  Severity,  // the severity level Code ("Severité:code^")
  Replace,   // a fixed-list rule: the trace became Code, the final group too
};

class TSpgRecorder {
 public:
  // A fact that the condition of the rule about to be reported looked up.
  virtual void FactLookedUp(const TSpgFact& fact) = 0;
  // Rule `number` of the rule set in use was tested (fixed set A numbers
  // its rules 1 to 7); `fired`: its condition held.
  virtual void RuleTested(int number, bool fired) = 0;
  // A step written by the action of the last rule reported (or, before
  // any rule, by the preparation: the grouper's DRG, label "3M").
  virtual void StepWritten(TSpgStepKind kind, std::string_view label, std::string_view code) = 0;
  // The action of the last rule reported has ended: facts heard since its
  // last step were looked up by that action (the severity step's tables),
  // not by the next rule's condition.
  virtual void ActionDone() = 0;

 protected:
  ~TSpgRecorder() = default;
};

#endif
