#pragma once

#include <array>
#include <cstdint>

// The editor's own basic program: the 1024 bytes the build writes as the initial program
// ("Basic Program_Q6.q6_p"). Start-up takes it for the edit program when that file cannot be
// read, so the edit program is a whole program in any case. Plain C++, shared with the build
// tool that writes the file.
namespace BasicProgram {

using Record = std::array<std::uint8_t, 1024>;

inline Record make()
{
    Record p{};
    // Parameters 3 and 4 are 16 bits wide, their high bytes at 38 and 39.
    const auto setPitch = [&p](int index, int value) {
        p[index == 3 ? 38 : 39] = static_cast<std::uint8_t>(value / 256);
        p[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value % 256);
    };
    // Octaves in the middle of their ranges; oscillator 2 in tune (700 is 0), oscillator 3 a
    // touch sharp.
    p[0] = 2, p[1] = 2, p[2] = 2;
    setPitch(3, 700);
    setPitch(4, 707);
    // Saw on oscillators 1 and 2, triangle on 3 (silent, following the keyboard); square
    // pulse widths.
    p[5] = 1, p[6] = 1, p[10] = 1, p[21] = 1;
    p[14] = 104, p[15] = 104, p[16] = 104;
    p[17] = 100, p[18] = 80, p[19] = 0;
    // Pitch wheel two semitones; neither feedback nor drive; filter fully open without
    // envelope (127 is 0); program volume.
    p[26] = 2, p[28] = 102, p[29] = 164, p[36] = 127, p[34] = 80;
    p[42] = 64, p[44] = 64, p[46] = 20;
    // Amplifier envelope: instant attack, full sustain, short release.
    p[41] = 0, p[43] = 0, p[45] = 127, p[47] = 20;
    // LFO running but routed nowhere; aftertouch amount 0 (127).
    p[64] = 80, p[77] = 127;
    // Tempo 120 in sixteenth steps.
    p[98] = 120, p[103] = 6;
    // Empty sequencer of 16 steps: every step a rest on middle C (notes from byte 137,
    // velocities from 201, 128 bytes a track); the in-sequence bit (128 in the velocity byte)
    // marks steps 0..15 as the length.
    for (std::size_t track = 0; track < 6; ++track)
        for (std::size_t step = 0; step < 64; ++step) {
            p[137 + 128 * track + step] = 60;
            p[201 + 128 * track + step] = step < 16 ? 128 : 0;
        }
    // The blank-padded name.
    constexpr char Name[] = "Basic Program       ";
    for (std::size_t i = 0; i < 20; ++i)
        p[116 + i] = static_cast<std::uint8_t>(Name[i]);
    return p;
}

} // namespace BasicProgram
