class Broken {
    void ok() { a(); }
}
}
class After {
    void later() {}
}
