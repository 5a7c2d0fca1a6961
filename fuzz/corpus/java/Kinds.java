enum Color {
    RED { void paint() {} },
    GREEN;
    Color next() { return RED; }
}
interface Greeter {
    void greet(String name);
    default void hello() { greet("hi"); }
    class Helper { void help() {} }
}
record Point(int x, int y) {
    Point {
        if (x < 0) throw new IllegalArgumentException();
    }
    Point(int x) { this(x, 0); }
    int sum() { return x + y; }
}
class Widgets {
    Runnable r = new Runnable() {
        public void run() { go(); }
    };
    @SuppressWarnings(value = "unchecked")
    public static <T> List<T> copy(List<T> src, String... rest) throws IOException {
        return src;
    }
    public
    @Deprecated(since = "9", forRemoval = true)
    void old() {}
    @Override public String toString() { return "w"; }
    void total(int... xs) {}
    abstract void nothing();
    static { init(); }
    { counter++; }
    void lambdas() {
        Runnable q = () -> { go(); };
        Object o = new Object() { void hidden() {} };
        class Local { void alsoHidden() {} }
    }
}
