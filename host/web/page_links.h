#pragma once

// The page's replay links (links.js): the link's form, its reading and its messages are the program's
// (replay/replay_link.h); links.js deflates and inflates between the steps with the browser's own
// streams, and the bytes it hands over are the program's to judge. Each call answers through
// ZefAnswerData (page_answer.h): 0 with text or bytes, or 1 with a sentence that says what is wrong.
extern "C" {

// Whether `text` (the page's address, say) holds a replay link: 1 or 0, answered at once.
int ZefIsReplayLink(const char* text);
// The deflated bytes that `link` carries, or why the link is refused.
int ZefLinkDeflated(const char* link);
// How many bytes a link's recording may inflate to: the page's inflating stops past it.
int ZefMaxRecordingBytes();
// The recording that a link's `size` inflated bytes at `bytes` hold, inflated as `how` says
// (replay_link.h's Inflated), as a script: it becomes the replay that the next start of a program
// plays. Refused as the command line refuses a bad script.
int ZefStartReplay(const char* bytes, int size, int how);
// Whether the recording `script` (a replay's, as ZefStartReplay answers it) starts at `timeOfDay`
// ("HH:MM:SS.hh"), the start of a flight of the day: 1 or 0, answered at once.
int ZefRecordingStartsAt(const char* script, const char* timeOfDay);
// The bytes of the player's run to share, to be deflated into a link: the run going on when it stands
// at its debriefing, else the latest run; refused when neither flew a flight.
int ZefSharedRunBytes();
// The fragment of a link that carries the `size` deflated bytes at `deflated`.
int ZefFragmentOf(const char* deflated, int size);
// The trace of the player's latest run, when the page asked for one.
int ZefLatestTrace();
}
