#pragma once

// The page's hall of fame (hall.js): the page keeps its text in the browser's storage and shows its
// rows; what an entry is, its date, its order and the check of an imported one by replaying it are the
// program's. Each call answers through ZefAnswerData (page_answer.h): 0 with text, or 1 with a sentence
// that says what is wrong.
extern "C" {

// The rows of the hall `hall` as JSON for the page to show: pilot, callsign, score, rank, date and
// link each.
int ZefHallRows(const char* hall);
// The hall `hall` with the player's latest flight, flown now and replayed by the link's fragment
// `link`, in its place; refused when no flight was rated or it is not among the best.
int ZefHallEnterLatest(const char* hall, const char* link);

// An import, read once and kept until its summary: whether a file of `size` bytes may be imported
// (before the page reads it); the file's `text`, answered with the number of flights to check; the
// deflated bytes of flight `i`'s link, for the page to inflate (refused, it is noted as refused);
// flight `i` with the `size` inflated
// bytes at `bytes`, inflated as `how` says (replay_link.h's Inflated), into the hall `hall` when its
// replay plays to what it claims, answered with the hall; and what became of them all.
int ZefHallImportSize(double size);
int ZefHallImportRead(const char* text);
int ZefHallImportDeflated(int i);
int ZefHallImportCheck(int i, const char* bytes, int size, int how, const char* hall);
int ZefHallImportSummary();
}
