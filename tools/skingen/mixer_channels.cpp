/*
 * Keeps one constant row for each of six channel strips and hands them out as a span, so nothing
 * is copied. Label ids run in pairs in row order, from 189 and 190 for row 0.
 */
#include "tools/skingen/mixer_channels.h"

namespace skingen {
namespace {

static const ChannelStrip kStrips[] = {
    {"MASTER", 189, 190, 87, 89, 35, 7, 201, 202, 203, 89, 22, 13, 2, 18, 4, true},
    {"MIDI", 191, 192, 135, 89, 22, 7, 204, 205, 206, 136, 22, 9, 2, 12, 4, true},
    {"WAVE", 193, 194, 171, 89, 23, 7, 204, 205, 206, 172, 22, 9, 2, 12, 4, true},
    {"CD", 195, 196, 213, 89, 11, 7, 204, 205, 206, 208, 22, 9, 2, 12, 4, true},
    {"LINE", 197, 198, 243, 89, 23, 7, 204, 205, 206, 244, 22, 9, 2, 12, 4, true},
    {"MIC", 199, 200, 281, 89, 17, 7, 204, 205, 206, 285, 22, 9, 2, 0, 4, false},
};

}  // namespace

std::span<const ChannelStrip> ChannelStrips() { return kStrips; }

}  // namespace skingen
