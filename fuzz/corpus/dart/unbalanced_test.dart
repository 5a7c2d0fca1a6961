import 'package:test/test.dart';

import 'calculator.dart';

void main() {
  group('Calculator', () {
    late Calculator calc;

    setUp(() {
      calc = Calculator();

    test('adds', () {
      expect(calc.add(1, 2), 3);
      expect(calc.add(2, 2), 4);
      expect(calc.add(3, 2), 5);
      expect(calc.add(4, 2), 6);
      expect(calc.add(5, 2), 7);

    test('subtracts', () {
      expect(calc.subtract(1, 2), -1);
      expect(calc.subtract(2, 2), 0);
      expect(calc.subtract(3, 2), 1);
      expect(calc.subtract(4, 2), 2);
      expect(calc.subtract(5, 2), 3);

    test('multiplies', () {
      expect(calc.multiply(1, 2), 2);
  });
}
