import os


def top(a, b):
    return a + b


class A:
    def run(self):
        x = 1

        return x

    class B:
        def run(self):
            pass

    @property
    def size(self): return len(self.items)

    async def fetch(self):
        def inner():
            return 1
        return inner()


if os.name == "nt":
    def windows():
        pass

lam = lambda z: z


@decorator("x:y")
def decorated(a, d={"k": (1, 2)}, f=lambda q: q) -> Dict[str, int]:
    # def not_a_function():
    """class NotAClass: def nope(): pass"""
    return d


def spread(a,
           b): return (a +
                       b)


def redefined():
    pass


def redefined():
    pass
