#pragma once
// The traffic summary's conference name, padded so that it takes 25 columns on
// the caller's screen whatever colour codes it holds.
#include <string>
#include <string_view>

namespace kestral::bulletin {

// The name padded with blanks or cut to 25 characters, then 4 more blanks for
// every BBS colour code in the name ("@", two hexadecimal digits in either case,
// "@"), since the BBS shows a code as no character at all. Codes are counted
// from the left without overlapping: after a code the search goes on after its
// closing "@", so "@0E@Hi@0F@" holds two codes and "@\x80\x81@" none.
std::string conferenceNameField(std::string_view name);
// The same field added to out.
void appendConferenceNameField(std::string& out, std::string_view name);

}  // namespace kestral::bulletin
