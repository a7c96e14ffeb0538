#pragma once
// What a module keeps from one opening of its calculation window to the next (its parameter set: a box left empty at
// an opening keeps the value of the previous one). One value per kind, read whole when the window opens and written
// whole when it goes: no window holds a reference to it, and it is no object that anything can change in passing.

namespace quintara {

template <class Memoria>
class MemoriaModulo {
public:
    static Memoria le() { return valor(); }
    static void guarda(const Memoria& m) { valor() = m; }

private:
    static Memoria& valor()
    {
        static Memoria m;
        return m;
    }
};

} // namespace quintara
