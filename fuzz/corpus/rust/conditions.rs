fn f(&self, x: &str) -> u8 {
    if a && b || c { for x in v { loop { break; } } }
    let Some(x) = y else { return 0 };
    assert_eq!(a, b); assert!(c);
    0
}
