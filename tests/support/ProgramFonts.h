#pragma once

#include <QApplication>
#include <QTest>

// The program's font aliases ("굴림", "굴림체" and the others resolve to the Nanum fonts), for
// the tests that measure or read back printed text. Fontconfig reads them when the
// application starts, so they are set before.
void useProgramFonts();

// The main() of such a test.
#define FIT_TEST_MAIN_WITH_PROGRAM_FONTS(TestObject)                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        useProgramFonts();                                                                         \
        QApplication app(argc, argv);                                                              \
        TestObject t;                                                                              \
        return QTest::qExec(&t, argc, argv);                                                       \
    }
