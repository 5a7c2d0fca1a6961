<?php
if ($a): foreach ($xs as $k => $v): for ($i = 0; $i < 2; $i++): while ($b): x(); endwhile; endfor; endforeach;
elseif ($c): switch ($d): case 1: break; endswitch; else: y(); endif;
do { if ($a) x(); else if ($b) { y(); } elseif ($c) z(); else { w(); } } while ($a && $b);
try { throw new E(); } catch (E $e) { goto end; } finally { } # if { for
$x = $a / 2; $y = $b / 3; /* c */ $s = "if \" while"; $t = 'it\'s';
