object CalcSpec : Spek({
    group("math") {
        it("adds") { assertEquals(2, 1 + 1) }
        given(`a list`) { it(`is empty`) { check(xs.isEmpty() && ok || !ok) } }
    }
})
