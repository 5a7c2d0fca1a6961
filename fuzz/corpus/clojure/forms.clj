(defrecord R [a b] P (m [this] (if (and a b) a)))
(defmethod m :k g "doc" [^String s & more] (loop [i 0] (recur (inc i))))
#_ #_ a b (comment (when x y))
{:a #{1} [#{2}]}
