void main() {
  group('g', () {
    setUp(() {});
    test('t', () async {
      expect(a, 1);
      assert(b);
    }, timeout: Timeout(Duration(seconds: 1)));
  });
}
