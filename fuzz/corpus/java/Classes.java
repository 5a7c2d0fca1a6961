package demo;

import java.util.List;

public class Outer {
    private final int size;

    public Outer(int size) {
        this.size = size;
    }

    public int size() { return size; }

    static class Inner {
        Inner() {}
        void m() {
            if (size > 0) { run(); }
        }
        class Deeper {
            void m() {}
        }
    }

    void after() {}

    int Inner() { return 0; }

    void overload(int a) {}
    void overload(String s) {}
}
