#pragma once
#include <QString>
#include <functional>

class QWidget;
class QMdiArea;

namespace quintara {

// Which program-wide flag guards a child window: one index window, one case register, one calculation window.
enum class JanelaFlag { Indice, Processo, Calculo };

// The main menu's items are wired to the windows of the modules that register them at start-up, so the frame
// does not depend on the modules above it. An item nobody registered stays disabled.
namespace MenuRegistry {
using Factory = std::function<QWidget*(QWidget* parent)>;
struct ChildEntry {
    JanelaFlag flag;
    Factory create;
    int top = 0;
    int left = 0;
};
void registerChild(const QString& item, JanelaFlag flag, Factory create, int top, int left);
void registerModal(const QString& item, std::function<void()> run);
const ChildEntry* child(const QString& item);
std::function<void()> modal(const QString& item);
bool has(const QString& item);
// Forgets every item: a program that registers only the windows it means to offer.
void clear();
} // namespace MenuRegistry

// Opens an MDI child under its flag from anywhere (menu items and module buttons): nothing happens while the
// flag is set; the flag is set before the window is created and cleared however the window goes away.
// Returns the window, or nullptr when nothing was opened.
QWidget* abreJanelaFilha(JanelaFlag flag, const MenuRegistry::Factory& create, int top, int left);
bool& flagRef(JanelaFlag flag);

// The main window's MDI area, where child windows open (nullptr before the main window exists).
QMdiArea* mainMdiArea();
QMdiArea*& mdiAreaSlot();

} // namespace quintara
