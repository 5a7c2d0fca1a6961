object Rules {
  def classify(xs: List[Int], strict: Boolean): String = {
    var total = 0
    for (x <- xs if x > 0; y <- 1 to x) {
      if (strict && y % 2 == 0 || x > 10) {
        total += y
      } else if (y == 3) {
        while (total > 100) { total -= 7 }
      } else {
        try { total += 1 / y } catch { case e: ArithmeticException => total = 0 } finally { total += 1 }
      }
    }
    xs match {
      case Nil => "empty"
      case h :: _ if h > total => "big"
      case _ => { val r = total match { case 0 => "zero"; case _ => "some" }; r }
    }
  }
}

class RulesSpec extends FlatSpec {
  "classify" should "see an empty list" in {
    assert(Rules.classify(Nil, true) == "empty")
    assert(Rules.classify(List(1), false) != "")
    assertResult("zero")(Rules.classify(List(0), true))
  }
}
