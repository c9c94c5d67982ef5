// SPDX-License-Identifier: GPL-3.0-or-later
// Whether tape1 may play while tape2 records or waits to record: the card
// must record through a list of sources (a multiplexer records only one, and
// playing then needs a card that does both at once), and the two decks'
// sound must agree for the card to run them together.
#pragma once

// The message that forbids playing tape1 now, or nullptr when it may play.
// Only asked while tape2 records or waits to record.
const char* FullDuplexRefusal();

inline constexpr char kFullDuplexCardMessage[] =
    "Please make sure if your sound card support full-duplex. If not, you need to close one wave file.";
inline constexpr char kFullDuplexFormatMessage[] =
    "When using full-duplex, the two wave file must be 16-bit samples and have the same sample rate and same "
    "number of channels. Please check it and try again.";
