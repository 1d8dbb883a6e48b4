#pragma once
// A form on screen with the scripted dialog service installed.

#include "forms/forms.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace formstest {

class FormFixture : public ::testing::Test {
 protected:
  FormFixture() {
    form.setScaleMode(forms::ScaleUnit::Pixels);
    form.Move(0, 0, 6000, 4500);
    form.Show();
  }
  ~FormFixture() override { forms::unloadAll(); }

  o7090::test::ScriptedDialogs dialogs;
  forms::Form form{"Form1"};
};

}  // namespace formstest
