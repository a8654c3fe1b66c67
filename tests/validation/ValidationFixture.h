// Shared pieces of the validation tests: "now" pinned to 23 November 2004
// and a century question that answers as told and remembers being asked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "validation/FieldValidator.h"

namespace validationtest {

inline constexpr platform::DateTime kPinnedNow{2004, 11, 23, 10, 30, 0};

class ScriptedQuestion final : public validation::CenturyQuestion {
  public:
    explicit ScriptedQuestion(bool answerYes = true) : answerYes_(answerYes) {}
    bool AskYesNo(std::string_view caption, std::string_view question) override {
        ++timesAsked;
        lastCaption = caption;
        lastQuestion = question;
        return answerYes_;
    }
    void Answer(bool yes) { answerYes_ = yes; }

    int timesAsked = 0;
    std::string lastCaption;
    std::string lastQuestion;

  private:
    bool answerYes_;
};

// Pins the clock and clears the process-wide minor flag around each test.
class PinnedClockTest : public ::testing::Test {
  protected:
    explicit PinnedClockTest(platform::DateTime now = kPinnedNow) : clock_(now), scope_(clock_) {
        validation::HolderIsMinor() = false;
    }
    ~PinnedClockTest() override { validation::HolderIsMinor() = false; }

    validation::FieldValidator validator;

  private:
    platform::FixedClock clock_;
    platform::ScopedClock scope_;
};

}  // namespace validationtest
