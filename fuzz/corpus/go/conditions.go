func f(a, b int, p *[]T) {
	switch {
	case a:
		if b > 0 && c {
			x()
		}
	}
	if n > 0 { return }
	for i := 0; i < n || ok; i++ {
	}
}
