#pragma once
// CONFDESC.DAT: the BBS package's conference descriptions, one record per conference.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/confdesc_state.h"
#include "platform/dos/host_state.h"
#include "shared/makewild_info.h"

namespace kestral::bbsdata {

// The fatal configuration message of a BBS home directory without CONFDESC.DAT.
inline constexpr std::string_view kConfdescMissingMessage =
    "File: CONFDESC.DAT not in WC HOME directory, nothing done.";

// Record size of both readers: 600 for version 3, else
// INT((maxFileAreas - 1) / 8) + 729.
int conferenceRecordSize(int packageVersion, int maxFileAreas);

// The CONFDESC.DAT named fileName, of the package MAKEWILD.DAT describes; not
// open until the first lookup.
ConfdescState confdescFile(std::string fileName, const MakewildInfo& makewild);

// The name of conference n; opens the file at the first call and keeps it open
// (closed by closeConferenceFile). Sets file.uninitialised instead when the
// file is judged uninitialised.
std::string conferenceName(ConfdescState& file, platform::HostState& host, int conference);
// The same name as a view of the file's record buffer, good until the next
// lookup or the file's closing: for a writer that names every conference of a
// large BBS without making a text for each.
std::string_view conferenceNameOf(ConfdescState& file, platform::HostState& host, int conference);
void closeConferenceFile(ConfdescState& file, platform::HostState& host);

// The conference names of every whole record (of conferenceRecordSize for the
// package MAKEWILD.DAT describes), entries 0 to its maximum conference number
// (empty where the file has no record), and the highest entry stored.
struct ConferenceNames {
    std::vector<std::string> names;
    int highestStored = 0;
};
ConferenceNames loadConferenceNames(platform::HostState& host, std::string_view fileName,
                                    const MakewildInfo& makewild);

}  // namespace kestral::bbsdata
