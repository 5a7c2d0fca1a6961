func (m *M[K, V]) G(k K) {}
`{
`
