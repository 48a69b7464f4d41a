#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/services/desktopservices.h"

// A DesktopServices that answers from a script instead of a person and records
// every request, so tests can drive windows without a dialog ever blocking.
// An unscripted box answers Cancel / No / OK-only boxes with Ok; an unscripted
// dialog answers as if cancelled.
namespace sorvel::testing {

class FakeDesktop : public DesktopServices {
 public:
  struct Message {
    std::string text;
    MsgIcon icon;
    MsgButtons buttons;
    std::string title;
  };
  struct Input {
    std::string prompt;
    std::string title;
    std::string answer;  // what the box was opened with
  };
  struct Dialog {
    enum Kind { Open, Save, Folder } kind;
    std::string initial;
    std::string filterOrPrompt;
  };
  struct ShellRequest {
    std::string target;
    ShowCommand show;
  };

  AppFacts facts;
  std::deque<MsgResult> messageAnswers;  // next answers, in order
  std::deque<std::string> inputAnswers;
  std::deque<std::string> dialogAnswers;  // open, save and folder dialogs share one queue
  bool shellAccepts = true;
  bool shellHasProgram = true;  // what hasProgramFor answers
  std::string programName;      // what programNameFor answers

  std::vector<Message> messages;
  std::vector<Input> inputs;
  std::vector<Dialog> dialogs;
  std::vector<ShellRequest> shellRequests;

  FakeDesktop() {
    facts.major = 3;
    facts.programFolder = "/opt/sorvel";
    facts.programFileName = "Sorvel3";
  }

  const AppFacts& app() const override { return facts; }

  DialogOwner* owner = nullptr;  // the dialog owner set last
  void setDialogOwner(DialogOwner* window) override { owner = window; }
  DialogOwner* dialogOwner() const override { return owner; }

  std::string openFileDialog(const std::string& initialName, const std::string& filter) override {
    dialogs.push_back({Dialog::Open, initialName, filter});
    return nextDialog(initialName);
  }
  std::string saveFileDialog(const std::string& initialName, const std::string& filter) override {
    dialogs.push_back({Dialog::Save, initialName, filter});
    return nextDialog(initialName);
  }
  std::string browseFolder(const std::string& initialFolder, const std::string& prompt) override {
    dialogs.push_back({Dialog::Folder, initialFolder, prompt});
    return nextDialog({});
  }
  bool shellOpen(const std::string& target, ShowCommand show) override {
    shellRequests.push_back({target, show});
    return shellAccepts;
  }

  bool hasProgramFor(const std::string& /*path*/) override { return shellHasProgram; }
  std::string programNameFor(const std::string& /*path*/) override { return programName; }

  const Message& lastMessage() const { return messages.back(); }
  void clearRecords() {
    messages.clear();
    inputs.clear();
    dialogs.clear();
    shellRequests.clear();
  }

 protected:
  MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                        const std::string& title) override {
    messages.push_back({text, icon, buttons, title});
    if (!messageAnswers.empty()) {
      MsgResult r = messageAnswers.front();
      messageAnswers.pop_front();
      return r;
    }
    switch (buttons) {
      case MsgButtons::Ok:
        return MsgResult::Ok;
      case MsgButtons::OkCancel:
        return MsgResult::Cancel;
      case MsgButtons::YesNo:
        return MsgResult::No;
    }
    return MsgResult::Cancel;
  }
  std::string showInput(const std::string& prompt, const std::string& title,
                        const std::string& answer) override {
    inputs.push_back({prompt, title, answer});
    if (inputAnswers.empty()) return {};
    std::string r = inputAnswers.front();
    inputAnswers.pop_front();
    return r;
  }

 private:
  std::string nextDialog(const std::string& cancelled) {
    if (dialogAnswers.empty()) return cancelled;
    std::string r = dialogAnswers.front();
    dialogAnswers.pop_front();
    return r;
  }
};

}  // namespace sorvel::testing
