#pragma once

class QCoreApplication;

// Qt's own texts in Korean: the buttons and labels of the standard file, print, print-preview
// and message boxes ("저장", "취소", "찾는 위치" ...). True when the translation was found;
// without it those dialogs stay English and the program works on.
bool LoadQtKorean(QCoreApplication &app);
