class A<T : Comparable<T>>(val x: Int) : B() {
    constructor(y: Long) : this(y.toInt()) { }
    init { require(x >= 0) }
    fun <R> List<T>.map(@field:Inject f: suspend (T) -> R, vararg xs: Map<String, out Int>?, g: String.() -> Unit = {}) = run { x }
    fun kind(v: Int) = when (v) { 1 -> "a" else -> if (v > 2 && v < 9) "b" else "c" }
    val String.last: Char get() = this[length - 1]
    fun loop() { loop@ for (i in 0..9) { do { continue@loop } while (i < 3); xs.forEach { if (it ?: 0 > 1) throw E() } } }
}
