"""Small helpers that read well."""


def greet(name):
    return "Hello, " + name


def add(a, b):
    return a + b


class Counter:
    def __init__(self):
        self.count = 0

    def increment(self):
        self.count += 1
        return self.count
