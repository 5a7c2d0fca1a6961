/* a /* b */ * c */ #[cfg(test)] mod tests { struct S { a: u8, b: Vec<u8> } enum E { A, B(u8) } impl T for S { fn t() {} } }
b"\\" r#"x"# 'a 'b'
