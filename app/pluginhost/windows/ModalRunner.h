#pragma once
// How the host shows its modal windows (new project, generation, error log, about box).
// The program runs QDialog::exec; tests install a runner that drives the window and answers,
// so no test ever waits on a modal loop.

#include <QDialog>
#include <functional>

using TShowModal = std::function<int(QDialog&)>;

inline int ExecModal(QDialog& dialog) { return dialog.exec(); }
