#include "results/group_case.h"

#include "spg/apply_spg_rules.h"

TWeighing GroupCase(TCaseRecord& c, grouper_records::TResultRecord record,
                    const TGroupingRun& run) {
  // Every record is weighed on its own: a group without trim days leaves
  // the effective cost weight empty, never the one of the record before it.
  c.EffectiveCostWeight.Clear();
  // The working values of the rules (current DRG, grouper kind and MDC,
  // slots) start empty for every case.
  TSpgContext ctx{c,
                  record,
                  run.Indexes.Drg,
                  run.Indexes.Dom,
                  run.Versions.CwVersion,
                  run.Versions.GrouperVersion,
                  {},
                  {},
                  {},
                  {},
                  {}};
  ctx.Recorder = run.Recorder;
  ApplySpgRules(ctx);
  return ComputeCostWeight(c, run.Versions.CwVersion, run.Indexes.Drg, run.Language);
}
