#pragma once

class QCoreApplication;

// Qt's own texts in Korean: the buttons and labels of the standard file, print, print-preview
// and message boxes ("저장", "취소", "다음에서 찾기" ...), and Korean dates and month names in
// them and in the calendars. True when the translation was found; without it those dialogs
// stay English and the program works on.
bool LoadQtKorean(QCoreApplication &app);
