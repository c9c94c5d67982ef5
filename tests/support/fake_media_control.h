// SPDX-License-Identifier: GPL-3.0-or-later
// A media control that records every command string and answers from a
// script: the reply for a command (exact text), else an empty reply.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/mci/mci.h"

class FakeMediaControl : public MediaControl {
 public:
  FakeMediaControl() { previous_ = SetMediaControl(this); }
  ~FakeMediaControl() override { SetMediaControl(previous_); }

  std::vector<std::string> commands;
  std::map<std::string, std::string> replies;
  std::map<std::string, unsigned> errors;
  std::map<std::string, unsigned> deviceIds;

  unsigned SendString(const char* command, char* reply, unsigned replyLength, WindowHandle) override {
    commands.emplace_back(command);
    std::string answer;
    if (auto it = replies.find(command); it != replies.end()) {
      answer = it->second;
    }
    if (reply != nullptr && replyLength > 0) {
      std::strncpy(reply, answer.c_str(), replyLength - 1);
      reply[replyLength - 1] = '\0';
    }
    auto error = errors.find(command);
    return error == errors.end() ? 0 : error->second;
  }

  unsigned GetDeviceId(const char* alias) override {
    auto it = deviceIds.find(alias);
    return it == deviceIds.end() ? 0 : it->second;
  }

  bool GetErrorString(unsigned error, char* text, unsigned length) override {
    if (error == 0xDEAD) {
      return false;
    }
    std::string message = "error " + std::to_string(error);
    std::strncpy(text, message.c_str(), length - 1);
    text[length - 1] = '\0';
    return true;
  }

  // The structured commands sent (MCI_SET with its wave record), and the code they get.
  struct SentCommand {
    unsigned deviceId = 0;
    unsigned message = 0;
    std::uintptr_t flags = 0;
    MciWaveSetParms parms;
  };
  std::vector<SentCommand> sentCommands;
  unsigned sendCommandError = 0;
  unsigned SendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params) override {
    SentCommand sent{deviceId, message, flags, {}};
    if (message == MCI_SET && params != nullptr) {
      sent.parms = *static_cast<const MciWaveSetParms*>(params);
    }
    sentCommands.push_back(sent);
    return sendCommandError;
  }

  // What the latest failed command says beyond its code; empty for none.
  std::string errorDetail;
  unsigned GetErrorDetail(char* text, unsigned length) override {
    std::strncpy(text, errorDetail.c_str(), length - 1);
    text[length - 1] = '\0';
    return static_cast<unsigned>(errorDetail.size());
  }

 private:
  MediaControl* previous_ = nullptr;
};
