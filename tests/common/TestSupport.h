#pragma once
#include <QString>

namespace testsupport {
// Folder of the project's sources (for fixtures kept in the repository).
QString sourceDir();
// A fresh temporary folder for this test program, removed at exit.
QString tempDir();
}
