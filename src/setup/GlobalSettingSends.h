#pragma once

// The global settings the editor sent to the synthesizer, each an NRPN of its own (1024..1049).
// Where the MIDI system reports that it may have dropped one on its way (a JACK server that
// stood still), it is sent again as it left, on the channel it left on: the page never shows a
// setting the synthesizer may have missed without it being sent again.
namespace GlobalSettingSends {

// Sends the setting's NRPN on the editor's channel as it stands, and keeps it, the last of
// each number, for a report of a drop.
void send(int nrpn, int value);
// Forgets what was sent (tests run many editors in one process).
void forget();

} // namespace GlobalSettingSends
