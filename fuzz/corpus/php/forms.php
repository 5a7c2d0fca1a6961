<?php
namespace A { class B extends C { private $x; public static function s(int|string $a, ?\Foo\Bar ...$r): ?int { return $this->x; } } }
trait T { abstract public function a(): int; public function b() { return 1; } }
$f = function ($a, array $b = [1, [2, 3]], #[Attr] &$c = null) use ($d) { return 1; };
function g(A&B $x, (A&B)|null $y, Foo $z = E_ALL) { if ($x && $y || !$z) { return; } }
