struct P<T>: Equatable where T: Hashable {
  var x = 1, y: Int
  init(x: Int) { self.x = x }
  init?(s: String) { return nil }
  static func == (a: P, b: P) -> Bool { a.x == b.x }
  func map<U>(_ f: (T) -> U, d: [Int] = [], v: Int...) -> [U] { [] }
}
extension P.Q { class func make() { } }
protocol R { func r() }
