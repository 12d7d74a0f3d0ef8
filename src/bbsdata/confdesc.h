#pragma once
// CONFDESC.DAT: the BBS package's conference descriptions, one record per conference.
#include <string>
#include <vector>

#include "shared/run_context.h"

namespace kestral::bbsdata {

// Record size of both readers: 600 for version 3, else
// INT((maxFileAreas - 1) / 8) + 729.
int conferenceRecordSize(int packageVersion, int maxFileAreas);

// The name of conference n; opens the file at the first call and keeps it open
// (closed by closeConferenceFile). Sets ctx.confdesc.uninitialised instead when
// the file is judged uninitialised.
std::string conferenceName(RunContext& ctx, int conference);
void closeConferenceFile(RunContext& ctx);

// Reads every whole record (of conferenceRecordSize) into table (sized by the caller, entries 0 to
// the maximum conference number) and raises ctx.scanState.highestStoredConference.
void loadConferenceNames(RunContext& ctx, std::vector<std::string>& table);

}  // namespace kestral::bbsdata
