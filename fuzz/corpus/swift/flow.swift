func f(xs: [Int]) -> Int {
  for case let x? in xs where x > 0 && x < 9 { if x == 2 || x == 3 { } else if x > 4 { } else { } }
  repeat { n -= 1 } while n > 0 && ok
  guard let y = z else { return 0 }
  switch y { case 1: while a || b { } default: break }
  let s = """
  if { "}" \(x)
  """
  #if DEBUG
  do { try g() } catch { throw e }
  #endif
  return xs.map { $0 * 2 }.reduce(0, +) ?? 0
}
