assertEquals(";", a); /* c */ assertTrue(';');
assert x assert y;
"""
assert;"""
