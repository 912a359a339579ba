#pragma once

#include "uicommon/DialogRunner.h"

class Prompter;

// Puts the windows that take a report's send list into every analysis window: the label
// window for "우편라벨 인쇄". `run` shows them (modally by default; tests answer them).
void InstallReportSendCommands(Prompter &prompter, DialogRunner run = {});
